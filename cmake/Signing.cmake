# tm_sign(target): sign a laid-out library with the test authority after it is linked.
function(tm_sign target)
endfunction()
