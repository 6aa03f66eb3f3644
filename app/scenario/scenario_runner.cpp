#include "app/scenario/scenario_runner.h"

namespace lf {

int run_scenarios(const std::vector<std::string>& files, const SessionOptions&, std::ostream& out) {
    out << "0 passed, " << files.size() << " failed\n";
    return 1;
}

}  // namespace lf
