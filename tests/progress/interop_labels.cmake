# Run by CTest after the tests of tests_progress are discovered: the save-file
# tests against the reference peer carry the label "interop"
# (ctest -L interop runs them, ctest -LE interop leaves them out).
foreach(t PeerInterop.PeerReadsWhatWeWrite
          PeerInterop.WeReadWhatThePeerWrites
          PeerInterop.AShorterGraphOverALongerFileLeavesBytesWeIgnore)
  set_tests_properties(${t} PROPERTIES LABELS interop)
endforeach()
