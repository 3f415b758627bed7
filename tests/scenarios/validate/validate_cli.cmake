# Runs `jellydash validate` and checks its exit code (and, for a broken level, what it names).
# MODE=good: the assets folder, exit 0. MODE=broken: a copy of level01 with two faults, made here, exit 1.
# MODE=hazard: hazards with senseless values, exit 1 naming each.
if(MODE STREQUAL "good")
  execute_process(COMMAND ${JELLYDASH} validate ${SOURCE_DIR}/assets
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "validate assets/ exited ${rc}, expected 0:\n${out}${err}")
  endif()
  return()
endif()

if(MODE STREQUAL "hazard")
  # Hazards whose fields read fine but make no sense: the level objects themselves say what is wrong.
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR}/templates/hazards)
  file(WRITE ${WORK_DIR}/templates/hazards/bad.json [=[
{"name": "Bad", "children": [
  {"name": "Wall", "components": [{"type": "BoxCollider", "isTrigger": true},
                                  {"type": "WallBehaviour", "UseMinScale": true, "MinSliderVal": 1.5}]},
  {"name": "Fan", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Fan", "duration": 0}]},
  {"name": "Saw", "components": [{"type": "BodyPartCutter", "Parts": [], "SliderVal": -0.2}]},
  {"name": "Zone", "components": [{"type": "EnemyAttackZone"}]}
]}
]=])
  execute_process(COMMAND ${JELLYDASH} validate ${WORK_DIR}/templates
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "validate of the bad hazards exited ${rc}, expected 1:\n${out}${err}")
  endif()
  foreach(want "bad.json: Bad/Wall (WallBehaviour): MinSliderVal is 1.5, expected a slider value from 0 to 1"
          "Bad/Wall (WallBehaviour): WallPieces is empty" "Bad/Fan (Fan): jumpEndPos is not set"
          "Bad/Fan (Fan): duration must be above 0" "Bad/Saw (BodyPartCutter): Parts is empty"
          "Bad/Saw (BodyPartCutter): SliderVal is -0.2" "Bad/Zone (EnemyAttackZone): enemy is not set" "7 errors")
    string(FIND "${err}" "${want}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the report does not mention '${want}':\n${err}")
    endif()
  endforeach()
  return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/templates/levels)
# The track pieces, hazards and figures the level nests: includes resolve in the templates folder the file
# sits in.
file(COPY ${SOURCE_DIR}/assets/templates/track ${SOURCE_DIR}/assets/templates/hazards ${SOURCE_DIR}/assets/templates/rewards
     ${SOURCE_DIR}/assets/templates/characters ${SOURCE_DIR}/assets/templates/effects
     DESTINATION ${WORK_DIR}/templates)
file(READ ${SOURCE_DIR}/assets/templates/levels/level01.json level)
string(JSON level SET "${level}" children 1 template "\"track/no_such_piece\"")
string(JSON level SET "${level}" children 2 components "[{\"type\": \"Jellyfish\"}]")
file(WRITE ${WORK_DIR}/templates/levels/level01.json "${level}")

execute_process(COMMAND ${JELLYDASH} validate ${WORK_DIR}/templates
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "validate of the broken level exited ${rc}, expected 1:\n${out}${err}")
endif()
foreach(want "level01.json" "/children/1/template" "no_such_piece" "/children/2/components/0/type" "Jellyfish"
        "2 errors")
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report does not mention '${want}':\n${err}")
  endif()
endforeach()
