# The FITS image read measures itself against an independent FITS library, linked to this
# benchmark alone.
if(TARGET fits_lecture)
  pkg_check_modules(CFITSIO QUIET IMPORTED_TARGET cfitsio)
  if(CFITSIO_FOUND)
    target_link_libraries(fits_lecture PRIVATE PkgConfig::CFITSIO)
    target_compile_definitions(fits_lecture PRIVATE TAV_AVEC_CFITSIO)
  else()
    message(STATUS "cfitsio not found: the FITS read benchmark runs without its reference")
  endif()
endif()
