# Run after each link of a GoogleTest program: lists its suites and writes one ctest entry per suite
# (see suites_gtest.cmake). Inputs: CIBLE, PROGRAMME, DOSSIER, ENVIRONNEMENT (file, one VAR=value a
# line), DELAI (seconds per suite), SORTIE (the ctest file written).
file(STRINGS "${ENVIRONNEMENT}" environnement)
# The listing runs without the test environment (a GUI program sets its platform itself).
execute_process(COMMAND "${PROGRAMME}" --gtest_list_tests
  WORKING_DIRECTORY "${DOSSIER}" TIMEOUT 120
  OUTPUT_VARIABLE liste ERROR_VARIABLE erreurs RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAMME} --gtest_list_tests failed (${code}):\n${liste}\n${erreurs}")
endif()

# Suite lines start in column 0 and end with '.', maybe followed by "# TypeParam = ..."; test lines
# are indented. Brackets and semicolons may only appear in those comments: drop them first.
string(REGEX REPLACE "#[^\n]*" "" liste "${liste}")
string(REPLACE ";" "" liste "${liste}")
string(REPLACE "\n" ";" lignes "${liste}")
set(suites)
foreach(ligne IN LISTS lignes)
  if(ligne MATCHES "^([^ ]+)\\. *$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

set(texte "")
foreach(suite IN LISTS suites)
  set(nom "${CIBLE}.${suite}")
  string(APPEND texte
    "add_test([==[${nom}]==] [==[${PROGRAMME}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${nom}]==] PROPERTIES WORKING_DIRECTORY [==[${DOSSIER}]==]"
    " TIMEOUT ${DELAI}")
  if(environnement)
    string(APPEND texte " ENVIRONMENT [==[${environnement}]==]")
  endif()
  string(APPEND texte ")\n")
endforeach()
if(NOT suites)
  string(APPEND texte "add_test(${CIBLE}_NO_SUITE ${CIBLE}_NO_SUITE)\n")
endif()
file(WRITE "${SORTIE}" "${texte}")
