# cmake -DLUPDATE=… -DSOURCES=… -DTS_FILES=a.ts;b.ts -DWORK=… -P CheckTranslations.cmake
# Runs lupdate over the sources into copies of the translation files, as the update_translations
# target does: a text without a translation comes out unfinished, and a copy that differs from
# its file shows that the file is not current.
file(MAKE_DIRECTORY "${WORK}")
set(faults "")
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  set(copy "${WORK}/${name}")
  configure_file("${ts}" "${copy}" COPYONLY)
  execute_process(COMMAND "${LUPDATE}" -no-obsolete -locations none "${SOURCES}" -ts "${copy}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
  endif()
  file(READ "${copy}" updated)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" unfinished
    "${updated}")
  foreach(entry IN LISTS unfinished)
    string(REGEX REPLACE "</?source>|[ \n]*<translation.*" "" entry "${entry}")
    string(APPEND faults "${name}: no translation of \"${entry}\"\n")
  endforeach()
  file(READ "${ts}" committed)
  if(NOT committed STREQUAL updated AND unfinished STREQUAL "")
    string(APPEND faults "${name} is not current: build the target update_translations\n")
  endif()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "every text has a finished translation in ${TS_FILES}")
