# The balloon runs inside the test program (with the main window for the cycle tests), and
# two stand-ins for the speech library are built beside it: a complete one and one that lacks
# entry points. Each is called AquesTalkDa.dll, in a folder of its own.
set(extra_libs pelimo_shell pelimo_shell_resources pelimo_win32_test_support)
foreach(variant full partial)
  if(NOT TARGET aques_stand_in_${variant})
    add_library(aques_stand_in_${variant} MODULE ${CMAKE_CURRENT_LIST_DIR}/stand_in/aques_stand_in.cpp)
    set_target_properties(aques_stand_in_${variant} PROPERTIES
      PREFIX "" OUTPUT_NAME AquesTalkDa
      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/aques_${variant})
    # Plain export names, as the real library has; no runtime DLLs beside it.
    target_link_options(aques_stand_in_${variant} PRIVATE -Wl,--kill-at -static -static-libgcc -static-libstdc++)
  endif()
endforeach()
target_compile_definitions(aques_stand_in_partial PRIVATE STAND_IN_PARTIAL)
cmake_language(DEFER CALL add_dependencies win32_balloonwin_tests aques_stand_in_full aques_stand_in_partial)
# The balloon's font in a bare Wine prefix (no font replacements), with a screenshot.
add_test(NAME win32_balloonwin_bare_prefix_fonts
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/bare_prefix_screens.sh
                 $<TARGET_FILE:win32_balloonwin_tests> "*TheTextIsInAFaceWithJapaneseGlyphs*"
                 ${PROJECT_BINARY_DIR}/tests/wineprefix-bare
                 ${PROJECT_BINARY_DIR}/tests/bare_prefix 6000 balloon)
set_tests_properties(win32_balloonwin_bare_prefix_fonts PROPERTIES TIMEOUT 300)
