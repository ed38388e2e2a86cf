# Runs simit-save on the golden save files and on bad input.
#   cmake -DTOOL=path/to/simit-save -DFIXTURES=tests/fixtures/save -DWORK=scratch-folder -P check_cli.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# check(WHAT CONDITION...): the condition is given as separate words.
function(check what)
  if(NOT (${ARGN}))
    message(SEND_ERROR "FAIL: ${what}")
  endif()
endfunction()

function(run)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

foreach(name fresh scores purchases old-version)
  run(dump ${FIXTURES}/${name}.dat)
  file(READ ${FIXTURES}/${name}.json expected)
  check("dump ${name} exits 0 (${err})" rc EQUAL 0)
  string(COMPARE EQUAL "${out}" "${expected}" same)
  check("dump ${name} prints ${name}.json" same)

  run(write ${FIXTURES}/${name}.json ${WORK}/${name}.dat)
  check("write ${name} exits 0 (${err})" rc EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}.dat ${FIXTURES}/${name}.dat
                  RESULT_VARIABLE differ)
  check("write ${name} gives ${name}.dat" differ EQUAL 0)
endforeach()

# Bad input: exit 1 and one clear error line.
file(WRITE ${WORK}/not-a-save.dat "PK\u0003\u0004 something else")
file(READ ${FIXTURES}/fresh.json fresh)
string(REPLACE "\"scoreLast\": 0" "\"scoreLast\": 2147483648" too-big "${fresh}")
file(WRITE ${WORK}/too-big.json "${too-big}")
string(REPLACE "\"scoreBest\": 0," "\"scoreBest\": 0, \"extra\": 1," unknown "${fresh}")
file(WRITE ${WORK}/unknown.json "${unknown}")
string(REGEX REPLACE "\"selectedSimit\": {[^}]*}" "\"selectedSimit\": null" unselected "${fresh}")
file(WRITE ${WORK}/unselected.json "${unselected}")
file(WRITE ${WORK}/broken.json "{\"goodsSimit\": [")

set(cases
  "dump|${WORK}/missing.dat|error: cannot read ${WORK}/missing.dat"
  "dump|${WORK}/not-a-save.dat|not an MS-NRBF stream"
  "write|${WORK}/too-big.json|scoreLast: does not fit in a 32-bit int"
  "write|${WORK}/unknown.json|record: unknown member \"extra\""
  "write|${WORK}/broken.json|broken.json:1:17: ")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 verb)
  list(GET parts 1 input)
  list(GET parts 2 message)
  if(verb STREQUAL "dump")
    run(dump ${input})
  else()
    run(write ${input} ${WORK}/out.dat)
  endif()
  check("${verb} ${input} exits 1" rc EQUAL 1)
  string(FIND "${err}" "${message}" at)
  check("${verb} ${input} says '${message}' (said: ${err})" NOT at EQUAL -1)
endforeach()

# A record with null selections is written, and dump shows it as it is.
run(write ${WORK}/unselected.json ${WORK}/unselected.dat)
check("write unselected exits 0 (${err})" rc EQUAL 0)
run(dump ${WORK}/unselected.dat)
check("dump unselected exits 0 (${err})" rc EQUAL 0)
string(FIND "${out}" "\"selectedSimit\": null" at)
check("dump unselected shows the null selection (said: ${out})" NOT at EQUAL -1)

run()
check("no arguments exits 2" rc EQUAL 2)
run(dump)
check("dump without a file exits 2" rc EQUAL 2)
