// Prepended to the wasm test executables (tests/CMakeLists.txt): node's environment (the XDG folders ctest
// sets) becomes the program's, as it is for a native one.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  Object.assign(ENV, process.env);
});
