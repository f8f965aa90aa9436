# Starts two games on one data folder at once, on SDL's off-screen driver, and checks that only one plays:
#
#   cmake -DPROGRAM=FILE -DDATA=FOLDER -P SecondGame.cmake
#
# They start together, so either may be first; the first plays long enough for the other to find the folder taken.
# That one must exit non-zero with one line saying that another game is using the folder, and the first must play
# on and exit 0.
file(REMOVE_RECURSE ${DATA})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ${PROGRAM} --frames 180 --data ${DATA}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ${PROGRAM} --frames 180 --data ${DATA}
    RESULTS_VARIABLE statuses
    OUTPUT_VARIABLE out
    ERROR_VARIABLE errors
    TIMEOUT 120)
file(REMOVE_RECURSE ${DATA})
message(STATUS "exit statuses ${statuses}\nstandard output:\n${out}\nstandard error:\n${errors}")

list(SORT statuses)
list(GET statuses 0 played)
list(GET statuses 1 refused)
if(NOT played EQUAL 0 OR refused EQUAL 0 OR NOT refused MATCHES "^[0-9]+$")
    message(FATAL_ERROR "one game should have exited 0 and the other with a failure, not ${statuses}")
endif()
cmake_path(NATIVE_PATH DATA folder)
if(NOT errors STREQUAL "ostras: another game is already using ${folder}\n")
    message(FATAL_ERROR "the second game should have said, in one line, that another game is using ${folder}")
endif()
