# Starts `ostras --frames 10` on one of SDL's video drivers, with its files in a fresh folder, and checks how it ends:
#
#   cmake -DPROGRAM=FILE -DDRIVER=offscreen|dummy -DDATA=FOLDER -P Smoke.cmake
#
# The off-screen driver has GL, so the game starts its local server in DATA/server, opens, plays its frames, closes,
# stops the server and exits 0 without a warning or an error; the next game on the folder starts as well. The dummy
# driver has none, so the game exits non-zero with one line that says it cannot open a window, and nothing else.
# Sound goes to OpenAL Soft's output that plays to nothing, since a test machine may have no sound card, and the sound
# libraries write to standard error when they look for one.
file(REMOVE_RECURSE ${DATA})
foreach(run first again)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=${DRIVER} ALSOFT_DRIVERS=null ${PROGRAM} --frames 10
            --data ${DATA}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE errors
        TIMEOUT 60)
    message(STATUS "${run}: exit status ${status}\nstandard output:\n${out}\nstandard error:\n${errors}")
    if(NOT DRIVER STREQUAL "offscreen")
        break()
    endif()
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ostras exited with ${status}, not 0")
    endif()
    if(errors MATCHES "error|warning")
        message(FATAL_ERROR "ostras wrote a warning or an error")
    endif()
    foreach(file server/server.sqlite server/token.key)
        if(NOT EXISTS ${DATA}/${file})
            message(FATAL_ERROR "ostras started no local server: there is no ${DATA}/${file}")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE ${DATA})

if(DRIVER STREQUAL "offscreen")
    return()
endif()
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "ostras should have exited with a failure, not ${status}")
endif()
if(NOT errors MATCHES "^ostras: cannot open a window: [^\n]+\n$")
    message(FATAL_ERROR "ostras should have written one line saying it cannot open a window")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "ostras should have written nothing on its standard output")
endif()
