# Runs one play script and checks how it ended:
#
#   cmake -DPROGRAM=ostras-playtest -DSCRIPT=FILE.play -P RunScript.cmake
#
# A script with a line `# fails at line N: TEXT` must exit 1 with a report that names FILE.play:N and contains TEXT;
# any other script must pass.
execute_process(COMMAND ${PROGRAM} ${SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS ${SCRIPT} promise REGEX "^# fails at line [0-9]+: ")
if(NOT promise)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${SCRIPT} should pass, but exited ${status}:\n${out}${err}")
    endif()
    return()
endif()
string(REGEX REPLACE "^# fails at line ([0-9]+): (.*)$" "\\1" line "${promise}")
string(REGEX REPLACE "^# fails at line ([0-9]+): (.*)$" "\\2" text "${promise}")
if(NOT status EQUAL 1)
    message(FATAL_ERROR "${SCRIPT} should fail at line ${line} with exit status 1, but exited ${status}:\n${out}${err}")
endif()
string(FIND "${err}" "${SCRIPT}:${line}: " where)
string(FIND "${err}" "${text}" said)
if(where EQUAL -1 OR said EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} should fail at line ${line} saying '${text}', but said:\n${err}")
endif()
