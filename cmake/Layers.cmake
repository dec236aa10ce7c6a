# The libraries of src/, one per folder, linked downward only, and the check
# that keeps every include to the folders a target links to.
#
#   designer_library(<folder> STATIC|OBJECT [TARGET <name>] SOURCES <files...> [LINKS <libraries...>])
#
# makes designer_<folder> (or TARGET, for a folder of several libraries, as
# frontend/ is) from the listed sources of src/<folder>, which may lie in its
# subfolders (frontend/tty/), links it to the libraries below it (LINKS,
# whose headers it may use), gives it the project's options, and checks its
# includes at every build (below): a file of the folder may include the
# headers of its own folder and of the folders of the libraries it links to,
# directly or through them, and of no other folder of src/. An include that
# reaches up a layer stops the build with the line that does it. The headers
# checked are those of the folder and of the subfolders that hold a source.
function(designer_library folder kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TARGET" "SOURCES;LINKS")
  set(target designer_${folder})
  if(arg_TARGET)
    set(target ${arg_TARGET})
  endif()
  add_library(${target} ${kind} ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
  designer_options(${target})

  # The folders below, through every library linked to.
  designer_linked_folders(folders ${target})
  list(APPEND folders ${folder})
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY designer_folders_${target} ${folders})

  # The headers of the folder and of every subfolder that holds a source.
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR}/${source} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(headers "")
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND headers ${found})
  endforeach()
  designer_check_includes(${target} FOLDER ${folder} FILES ${arg_SOURCES} ${headers})
endfunction()

function(designer_check_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "FILES;ALLOWED")
  if(NOT arg_FILES)
    get_target_property(arg_FILES ${target} SOURCES)
    list(FILTER arg_FILES EXCLUDE REGEX "^\\$<")
  endif()
  list(TRANSFORM arg_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  designer_linked_folders(folders ${target})
  list(APPEND folders ${arg_FOLDER} ${arg_ALLOWED})
  list(REMOVE_DUPLICATES folders)
  # The headers of the files' folders, which the check follows from the
  # files: a change to one of them checks again.
  set(local_headers "")
  foreach(file IN LISTS arg_FILES)
    get_filename_component(dir ${file} DIRECTORY)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND local_headers ${headers})
  endforeach()
  list(REMOVE_DUPLICATES local_headers)

  # Lists go to the script joined with "," (a ";" would split the command).
  list(JOIN folders "," folder_list)
  list(JOIN arg_FILES "," file_list)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDERS=${folder_list} -DFILES=${file_list} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${arg_FILES} ${local_headers} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that ${target} includes only the folders it links to"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The folders of src/ whose headers the libraries <target> links to bring:
# into <out>.
function(designer_linked_folders out target)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(folders "")
  set(seen "")
  while(links)
    list(POP_FRONT links library)
    if(NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_property(below GLOBAL PROPERTY designer_folders_${library})
    if(below)
      list(APPEND folders ${below})
      continue()
    endif()
    get_target_property(imported ${library} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(sources ${library} SOURCES)
    get_target_property(source_dir ${library} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${source})
      if(relative MATCHES "^([^./][^/]*)/")
        list(APPEND folders ${CMAKE_MATCH_1})
      endif()
    endforeach()
    get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
