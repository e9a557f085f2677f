# Benchmarks of the drawing code: one program per file of bench/gui, linked to the GUI library,
# built only when the GUI is.
if(TARGET tavgui)
  file(GLOB TAV_BENCH_GUI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui/*.cpp)
  foreach(src ${TAV_BENCH_GUI_SOURCES})
    get_filename_component(nom ${src} NAME_WE)
    add_executable(${nom} ${src})
    target_link_libraries(${nom} PRIVATE tavgui benchmark::benchmark)
    set_target_properties(${nom} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endforeach()
endif()
