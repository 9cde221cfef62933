# tm_stamp_version(target): embed the product's version record in a binary.
function(tm_stamp_version target)
endfunction()
