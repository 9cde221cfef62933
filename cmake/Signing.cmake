# tm_sign(target): sign a laid-out library or program with the test authority after it is linked.
# Call it after tm_stamp_version, so the signature covers the stamped bytes.
function(tm_sign target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND tmsign "$<TARGET_FILE:${target}>"
    COMMENT "Signing ${target}"
    VERBATIM)
  add_dependencies(${target} tmsign)
endfunction()
