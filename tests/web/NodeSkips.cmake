# The core's tests that cannot run under node, each with the reason. Their names are left out
# when the tests are listed, so ctest never sees them; everything else runs as natively.
set(krodwell_node_skips
    ApplicationTest.ScenesLeftRunningAreEndedByTheDestructorWithAWarning
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    FontCache.LogsAFontThatCannotBeLoaded
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    Log.WritesOneLinePerMessageWithPriorityLetterAndTag
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    Log.FormatsLikePrintf
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    SettingsStoreTest.ADamagedFileGivesDefaultsOneLogLineAndIsKeptAside
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    SettingsStoreTest.AFolderInPlaceOfTheFileIsLoggedAndLeftAlone
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    SettingsStoreTest.AFailedSaveLeavesTheOldFileWholeAndIsRetried
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    SettingsStoreTest.AFileInPlaceOfTheFolderFailsTheSave
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    GameAppLaunch.MissingSheetsAreLoggedAndTheGameStillStarts
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    ScoreStoreTest.AFileThatCannotBeReadEvenByRootIsLeftAlone
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    ScoreStoreTest.AFailedSaveKeepsTheNewBestInMemoryAndSaysSoOnce
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    SettingsStoreTest.AnUnreadableFileIsLeftInPlaceAndNeverSavedOver
        "file permissions: it runs out of file descriptors through setrlimit, which node does not have"
    RefTest.StandingPoolIsCurrentOnlyOnItsThreadAndYieldsToScopedPools
        "threads: the browser build has none"
    EngineThread.LaunchTicksTouchesAndHostCallsRunOnTheThreadThatLaunched
        "threads: the browser build has none"
    SettingsStoreTest.AKilledProcessNeverLeavesHalfABatch
        "fork: a child killed while saving"
    ScoreStoreTest.AnUnreadableFileIsNeverWrittenOverAndTheBestStaysInMemory
        "fork: a child gives up root to meet a file it may not read"
    FileWriteTest.WhatIsNoRegularFileIsWrittenInPlaceOrRefusedNeverReplaced
        "FIFOs, sockets and the host's devices: node's file system for the tests has none of them"
    FileWriteTest.AFifoWithAReaderGetsEveryByte
        "FIFOs: node's file system for the tests has none"
    ScoreStoreTest.AProcessKilledWhileSavingLeavesTheOldOrTheNewBest
        "fork: a child killed while saving"
    Md5.AgreesWithMd5sumAroundThePaddingEdges
        "fork: it runs md5sum through popen"
    SettingsStoreTest.AFileTooLargeForSettingsIsLeftInPlace
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    DriveRunTest.ARunLongerThanAReplayHoldsGoesOnUnrecordedAndSaysSoOnce
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    ScoreStoreTest.AForgedScoreIsResetLoggedOnceAndItsFileKeptAside
        "googletest cannot capture standard error: emscripten prints it without the fd 2 that CaptureStderr redirects"
    SettingsStoreTest.WhatIsNoRegularFileIsNeverReadMovedOrReplaced
        "device files, FIFOs and sockets: node's file system layer makes none"
    SettingsStoreTest.TwoProcessesSavingAtOnceNeverFailOrDamageTheFile
        "fork: two children save at once"
    Replay.AnyKindOfFileIsReadOnlyAsFarAsItCanBeAReplay
        "fork: a child writes the pipe the reader reads"
)
# EngineThreadDeathTest.* is not even compiled there: googletest has no death tests without fork.

set(krodwell_node_filter "")
list(LENGTH krodwell_node_skips krodwell_node_skip_count)
if(krodwell_node_skip_count GREATER 0)
    math(EXPR last "${krodwell_node_skip_count} - 1")
    foreach(i RANGE 0 ${last} 2)
        list(GET krodwell_node_skips ${i} name)
        string(APPEND krodwell_node_filter ":${name}")
    endforeach()
    string(SUBSTRING "${krodwell_node_filter}" 1 -1 krodwell_node_filter)
    set(krodwell_node_filter "-${krodwell_node_filter}")
endif()

# Every gtest_discover_tests of the test folders lists its program without the skipped names.
function(gtest_discover_tests target)
    if(krodwell_node_filter)
        _gtest_discover_tests(${target} ${ARGN} TEST_FILTER "${krodwell_node_filter}")
    else()
        _gtest_discover_tests(${target} ${ARGN})
    endif()
endfunction()
