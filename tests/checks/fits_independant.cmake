# FITS files read and written against an independent general-purpose FITS library, used only as a
# test oracle: it is linked to this test program alone, never to the program's libraries.
pkg_check_modules(CFITSIO QUIET IMPORTED_TARGET cfitsio)
if(CFITSIO_FOUND)
  add_executable(fits_independant_tests ${CMAKE_CURRENT_LIST_DIR}/fits_independant.cpp)
  target_link_libraries(fits_independant_tests PRIVATE tavcore PkgConfig::CFITSIO GTest::gtest GTest::gtest_main)
  set_target_properties(fits_independant_tests PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  tav_tests_par_suite(fits_independant_tests)
else()
  message(STATUS "cfitsio not found: the independent FITS checks are not built")
endif()
