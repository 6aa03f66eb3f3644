#include "app/scenario/scenario_steps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario/scenario_network.h"
#include "engine/scene/codec.h"
#include "kits/ads/ads.h"

namespace lf::scenario_steps {

namespace {

Result ads_rewarded(World& world, const Step& step) {
    auto& rewarded = world.service<ads::Rewarded>();
    const Value& v = value_arg(step, 0);
    // One step word covers two settings, told apart by the argument's kind: true or false sets
    // whether an ad is ready, and a text picks the result by name. That text has to be a name
    // result_named knows, since the answer is dereferenced.
    if (kind_of(v) == ValueKind::boolean) {
        rewarded.ready = std::get<bool>(v);
    } else {
        rewarded.result = *ads::result_named(std::get<std::string>(v));
    }
    return pass();
}

Result ads_supported(World& world, const Step& step) {
    world.service<ads::Rewarded>().supported = std::get<bool>(value_arg(step, 0));
    return pass();
}

Result ads_config(World& world, const Step& step) {
    auto& mediation = world.service<ads::Mediation>();
    if (std::get<bool>(value_arg(step, 0))) {
        mediation.report_config_loaded();
    } else {
        mediation.report_config_failed("the configuration did not load");
    }
    return pass();
}

Result ads_clear(World& world, const Step&) {
    world.service<ads::StandIn>().clear_requests();
    return pass();
}

// An empty list shows as "none", so a mismatch never ends in a blank; two requests are quoted and
// joined with a comma.
std::string show_requests(const std::vector<std::string>& requests) {
    if (requests.empty()) return "none";
    std::string out;
    for (const auto& r : requests) out += (out.empty() ? "" : ", ") + quote(r);
    return out;
}

// Compares every request since the start, the last `ads clear` or the last `expect ads`.
Result expect_ads(World& world, const Step& step) {
    auto& stand_in = world.service<ads::StandIn>();
    const auto want = std::get<nlohmann::json>(step.args[0]).get<std::vector<std::string>>();
    // Taken as a copy, because the clearing on the next line would otherwise empty the list before
    // it is compared.
    const std::vector<std::string> have = stand_in.requests();
    // Clears on a mismatch as well, so one wrong request is reported once and does not spoil the
    // next `expect ads`. The comparison is exact: order, duplicates and count all matter.
    stand_in.clear_requests();
    if (want == have) return pass();
    return mismatch("ads " + show_requests(want), show_requests(have));
}

// Passes if the address was opened at any point so far. Unlike `expect ads` it leaves the list
// alone, so the same address can satisfy several steps.
Result expect_opened(World& world, const Step& step) {
    const std::string& want = std::get<std::string>(value_arg(step, 0));
    // Only a recording opener keeps a list to search. With another kind the cast gives null and
    // the step cannot run, which differs from an address that was not opened.
    const auto* urls = dynamic_cast<const RecordingUrlOpener*>(world.platform().urls.get());
    if (!urls) throw CannotRun{"a recording address opener", "the system's"};
    for (const std::string& opened : urls->opened) {
        if (opened == want) return pass();
    }
    std::string got = "addresses opened: " + std::to_string(urls->opened.size());
    if (!urls->opened.empty()) got += ", the last " + quote(urls->opened.back());
    return mismatch("opened " + quote(want), got);
}

Result net_serve(World& world, const Step& step) {
    auto& net = world.service<ScenarioNetwork>();
    const std::string& path = text_arg(step, 0);
    // The argument's type tells the two forms apart: a Value is the body itself, while a plain
    // string is a file name.
    if (const auto* body = std::get_if<Value>(&step.args[1])) {
        net.server().serve(path, std::get<std::string>(*body));
        return pass();
    }
    // A relative name is joined to the scenario's folder; an absolute one replaces it, as the path
    // operator does.
    const std::filesystem::path file = net.folder / text_arg(step, 1);
    std::ifstream in(file, std::ios::binary);
    // The folder test is needed because opening a folder as a stream can succeed on some systems.
    if (!in || std::filesystem::is_directory(file))
        throw CannotRun{"a readable file to serve", file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    net.server().serve(path, bytes.str());
    return pass();
}

Result net_fail(World& world, const Step& step) {
    world.service<ScenarioNetwork>().server().fail(
        text_arg(step, 0), static_cast<int>(std::get<std::uint64_t>(step.args[1])));
    return pass();
}

// Asking for the server creates it if need be, so even as the first `net` step this redirects the
// game's addresses before taking the server down.
Result net_down(World& world, const Step&) {
    world.service<ScenarioNetwork>().server().set_up(false);
    return pass();
}

Result net_up(World& world, const Step&) {
    world.service<ScenarioNetwork>().server().set_up(true);
    return pass();
}

}  // namespace

// Each key must equal the step's word as the parser sets it, because run_step looks it up by that
// text and reports an unknown word as a step that cannot run.
void add_service_steps(StepTable& table) {
    table.insert({"ads rewarded", ads_rewarded});
    table.insert({"ads supported", ads_supported});
    table.insert({"ads config", ads_config});
    table.insert({"ads clear", ads_clear});
    table.insert({"expect ads", expect_ads});
    table.insert({"expect opened", expect_opened});
    table.insert({"net serve", net_serve});
    table.insert({"net fail", net_fail});
    table.insert({"net down", net_down});
    table.insert({"net up", net_up});
}

}  // namespace lf::scenario_steps
