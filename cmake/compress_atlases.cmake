# Run as a script after the atlas tool: quantises every atlas page to a palette (pngquant) and
# recompresses it losslessly (optipng), for a small download. A page that pngquant cannot
# bring within the quality range keeps its full colours and is only recompressed.
#   cmake -DATLAS_DIR=... -DPNGQUANT=... -DOPTIPNG=... -DQUALITY=70-95 -DSTAMP=... -P this
file(GLOB pages ${ATLAS_DIR}/*.png)
foreach(page ${pages})
  execute_process(
    COMMAND ${PNGQUANT} --quality=${QUALITY} --speed 1 --strip --force --skip-if-larger
            --output ${page} ${page}
    RESULT_VARIABLE rc)
  # 98: the palette picture would be larger; 99: below the quality range. Both keep the page.
  if(NOT rc EQUAL 0 AND NOT rc EQUAL 98 AND NOT rc EQUAL 99)
    message(FATAL_ERROR "pngquant failed on ${page} (exit ${rc})")
  endif()
  execute_process(COMMAND ${OPTIPNG} -quiet -o2 -strip all ${page} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "optipng failed on ${page} (exit ${rc})")
  endif()
endforeach()
file(WRITE ${STAMP} "")
