# Small helpers shared by every folder's CMakeLists.txt.

# pelimo_add_gtest(NAME <exe> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program, registered with CTest as one test. In the Windows build CTest runs
# it through the Wine wrapper (the cross-compiling emulator).
function(pelimo_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    PELIMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PELIMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# pelimo_glob(<var> <dir>): the C++ sources of one folder (picks up new files on rebuild).
function(pelimo_glob var dir)
  file(GLOB files CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# pelimo_library(<name> <dir> [DEPS <targets...>] [EXCLUDE <regex>])
# A static library of every .cpp below <dir>. An empty folder gives an interface library, so
# a subsystem can exist before its first source file.
function(pelimo_library name dir)
  cmake_parse_arguments(L "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(L_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(files)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
