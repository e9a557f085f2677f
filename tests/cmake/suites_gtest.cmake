# One ctest entry per GoogleTest suite of a test program, instead of one process per test.
#
# A process per test cost about as much as the tests themselves (start-up of a large program, more
# so under the sanitizers). A suite runs in one process; ctest still names the suite that failed and
# --output-on-failure shows GoogleTest's own lines for each failed test.
#
# The suites are listed after each link of the program (like gtest_discover_tests), so a new test
# file or suite under the globbed folders is run with no edit here.
#
#   tav_tests_par_suite(<target> [ENVIRONMENT VAR=value ...] [TIMEOUT seconds])
set(TAV_SUITES_GTEST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/suites_gtest_liste.cmake)

function(tav_tests_par_suite cible)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "ENVIRONMENT")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 1500)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${cible})
  set(fichier_tests ${base}_suites.cmake)
  set(fichier_inclus ${base}_suites_inclus.cmake)
  # The list goes through a file, not the command line: ENVIRONMENT may hold several variables.
  string(REPLACE ";" "\n" environnement "${arg_ENVIRONMENT}")
  file(WRITE ${base}_suites_environnement.txt "${environnement}\n")
  add_custom_command(TARGET ${cible} POST_BUILD
    BYPRODUCTS ${fichier_tests}
    COMMAND ${CMAKE_COMMAND}
            -D "CIBLE=${cible}"
            -D "PROGRAMME=$<TARGET_FILE:${cible}>"
            -D "DOSSIER=${CMAKE_CURRENT_BINARY_DIR}"
            -D "ENVIRONNEMENT=${base}_suites_environnement.txt"
            -D "DELAI=${arg_TIMEOUT}"
            -D "SORTIE=${fichier_tests}"
            -P ${TAV_SUITES_GTEST_SCRIPT}
    VERBATIM)
  file(WRITE ${fichier_inclus}
    "if(EXISTS \"${fichier_tests}\")\n"
    "  include(\"${fichier_tests}\")\n"
    "else()\n"
    "  add_test(${cible}_NOT_BUILT ${cible}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${fichier_inclus})
endfunction()
