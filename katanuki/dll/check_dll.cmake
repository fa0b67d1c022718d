# cmake -DOBJDUMP=<objdump> -DDLL=<Katanuki.dll> -P check_dll.cmake
# Fails unless the DLL imports only DLLs every Windows has and exports only Katanukisparent.
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

set(system_dlls kernel32.dll user32.dll gdi32.dll msvcrt.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${DLL}")
endif()
foreach(line ${imports})
  string(REGEX REPLACE "DLL Name: *" "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST system_dlls)
    message(FATAL_ERROR "${DLL} imports ${name}, which a bare Windows does not have")
  endif()
endforeach()

# The export table lists "[   0] Katanukisparent" (ordinal, name) after the name-pointer header.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([^\n]+\n)*)" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" exports "${CMAKE_MATCH_1}")
if(NOT exports MATCHES "^\\[ *[0-9]+\\] Katanukisparent$")
  message(FATAL_ERROR "${DLL} should export only Katanukisparent, exports: ${exports}")
endif()
message(STATUS "imports: ${imports}; exports: ${exports}")
