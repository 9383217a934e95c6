# cmake -DSOURCE=<data dir> -DDEST=<program folder> -P copy_program_files.cmake
# Copies the shipped files into the program folder: edition.ini always (the build's constants),
# xhqset.ini only when the folder has none (it holds the user's settings), help/ and skin/.
# The page script skin/public/style/answer.js is left out: the folder holds only its encoded
# form, which the page_script step writes, so a later copy must never put the plain source back.
file(MAKE_DIRECTORY ${DEST})
file(COPY ${SOURCE}/edition.ini DESTINATION ${DEST})
if(NOT EXISTS ${DEST}/xhqset.ini)
  file(COPY ${SOURCE}/xhqset.ini DESTINATION ${DEST})
endif()
foreach(dir help skin)
  if(IS_DIRECTORY ${SOURCE}/${dir})
    file(COPY ${SOURCE}/${dir} DESTINATION ${DEST}
         REGEX "/skin/public/style/answer\\.js$" EXCLUDE)
  endif()
endforeach()
# The update settings and the demo's stand-in for the external updater; the local manifest only
# when the folder has none (an update hand-over replaces it).
if(IS_DIRECTORY ${SOURCE}/update)
  file(COPY ${SOURCE}/update/ DESTINATION ${DEST} USE_SOURCE_PERMISSIONS
       REGEX "/update\\.xml$" EXCLUDE)
  if(NOT EXISTS ${DEST}/update.xml)
    file(COPY ${SOURCE}/update/update.xml DESTINATION ${DEST})
  endif()
endif()
