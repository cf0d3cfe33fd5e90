// The study tool's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Arguments.hpp"
#include "engine/core/Result.hpp"
#include "tools/study/Study.hpp"

namespace study {

struct StudyOptions {
    StudyPlan plan;
    int jobs = 0; // 0: one a processor
    std::string out = "-";
    std::optional<int> replayRow; // play only this row and write its replay
    std::string replayOut;
    bool quiet = false;
    engine::cli::Asked asked = engine::cli::Asked::Run; // --help or --version
};

// Every error names the option and the value it refused.
[[nodiscard]] engine::Result<StudyOptions> parseStudyOptions(const std::vector<std::string>& args);

[[nodiscard]] const char* studyUsage();

} // namespace study
