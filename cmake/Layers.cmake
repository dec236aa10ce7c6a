# The libraries of src/, one per folder, linked downward only.
#
#   designer_library(<folder> STATIC|OBJECT [TARGET <name>] SOURCES <files...> [LINKS <libraries...>])
#
# makes designer_<folder> (or TARGET, for a folder of several libraries, as
# frontend/ is) from the listed sources of src/<folder>, which may lie in its
# subfolders (frontend/tty/), links it to
# the libraries below it (LINKS, whose headers it may use), gives it the
# project's options, and checks its includes at every build: a file of the
# folder may include the headers of its own folder and of the folders of the
# libraries it links to, directly or through them, and of no other folder of
# src/. An include that reaches up a layer stops the build with the line that
# does it. The headers checked are those of the folder and of the subfolders
# that hold a source.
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
  set(folders ${folder})
  foreach(library IN LISTS arg_LINKS)
    get_property(below GLOBAL PROPERTY designer_folders_${library})
    list(APPEND folders ${below})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY designer_folders_${target} ${folders})

  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(file IN LISTS files)
    get_filename_component(dir ${file} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND files ${headers})
  endforeach()
  # Lists go to the script joined with "," (a ";" would split the command).
  list(JOIN folders "," folder_list)
  list(JOIN files "," file_list)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDERS=${folder_list} -DFILES=${file_list} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that src/${folder} includes only the folders below it"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
