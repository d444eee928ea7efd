# The sounds for the browser: every WAV the synthesiser wrote, as Ogg Vorbis (SDL_mixer decodes
# it), a tenth of the size. A fixed stream serial makes the same input give the same bytes.
#   cmake -DOGGENC=oggenc -DIN=wav-dir -DOUT=ogg-dir -DQUALITY=3 -P ogg.cmake
file(GLOB wavs "${IN}/*.wav")
if(NOT wavs)
  message(FATAL_ERROR "no sounds in ${IN}")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(wav ${wavs})
  get_filename_component(name "${wav}" NAME_WE)
  execute_process(COMMAND "${OGGENC}" --quiet --quality=${QUALITY} --serial=1 --output=${OUT}/${name}.ogg "${wav}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "oggenc could not encode ${wav}")
  endif()
endforeach()
file(TOUCH "${OUT}/.made")
