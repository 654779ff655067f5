# The compiler warnings every target of the project is built with, on an interface target of
# their own; TESTOLET_WERROR (CI turns it on) makes each of them an error.
add_library(testolet_warnings INTERFACE)
target_compile_options(testolet_warnings INTERFACE -Wall -Wextra -Wpedantic
                                                   $<$<BOOL:${TESTOLET_WERROR}>:-Werror>)
# g++ 12 warns of overlapping copies inside libstdc++'s own string concatenation once it inlines
# it (-O2 and up): GCC bug 105329, mended in later releases. It says nothing of our code.
target_compile_options(testolet_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# testolet_link_warnings(directory) links testolet_warnings into every target built from the
# project's sources in the directory and the directories below it, whichever folder declared
# it; code built from elsewhere (GoogleTest's sources in a cross build) keeps its own flags.
function(testolet_link_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" NORMALIZE ours)
    if(ours AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE testolet_warnings)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    testolet_link_warnings(${subdirectory})
  endforeach()
endfunction()
