# The label lives in ui/win32/label/ as plain files that Pelimo.exe's build picks up; this
# test builds its own copy of them (with the icon resource) as an object library.
set(label_dir ${PROJECT_SOURCE_DIR}/ui/win32/label)
if(NOT TARGET pelimo_markup_label_objects)
  file(GLOB label_sources CONFIGURE_DEPENDS ${label_dir}/*.cpp)
  add_library(pelimo_markup_label_objects OBJECT ${label_sources} ${label_dir}/balloon_icons.rc)
  target_include_directories(pelimo_markup_label_objects PRIVATE ${label_dir})
  target_link_libraries(pelimo_markup_label_objects PUBLIC pelimo_win32_base pelimo_win32_fonts pelimo_markup pelimo_platform)
endif()
set(extra_libs pelimo_markup_label_objects msimg32 gdi32 user32)
