# One place for the compiler options of every target: warnings, the exact
# single-precision arithmetic the program depends on, and the sanitizers.
function(designer_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
  if(DESIGNER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Every value is an IEEE single and every step is rounded on its own: no fused
# multiply-add, no reassociation, no excess precision.
add_compile_options(-ffp-contract=off -fno-fast-math)
if(EMSCRIPTEN)
  # WebAssembly's f32 is IEEE single already. The program unwinds with C++
  # exceptions, which this emscripten throws through JavaScript.
  add_compile_options(-fexceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/emscripten_compat.h")
  add_link_options(-fexceptions)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  add_compile_options(-msse2 -mfpmath=sse)
endif()
# Every function in a section of its own, so that the program's link can
# lay the code of a session together and leave out what nothing calls
# (src/frontend/CMakeLists.txt).
if(NOT EMSCRIPTEN)
  add_compile_options(-ffunction-sections)
endif()

# The sanitized build is for finding faults, not for speed: -O1 and line
# tables build it in well under half the time of -O2 with full debug
# information, and the sanitizers' reports still name file and line.
if(DESIGNER_SANITIZE)
  add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

# The fuzz build: every library instrumented for libFuzzer's coverage and
# checked by the sanitizers; -O1 and line tables keep it quick to build.
# The targets themselves link with -fsanitize=fuzzer (fuzz/CMakeLists.txt).
if(DESIGNER_FUZZ)
  add_compile_options(-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()
