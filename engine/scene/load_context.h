// LoadContext: what a field codec needs while it reads values into components: where errors go
// (as "FILE: JSON-PATH: what was expected"), how an object path resolves, which templates exist,
// and the references that can only be resolved once every object of the file is built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

class GameObject;
class TypeRegistry;

class LoadContext {
  public:
    // Every object at a path from the top of the file, in hierarchy order.
    using Resolver = std::function<std::vector<GameObject*>(std::string_view path)>;
    using TemplateCheck = std::function<bool(std::string_view name)>;

    LoadContext(std::string file, const TypeRegistry& types, Resolver resolve,
                TemplateCheck has_template)
        : file_(std::move(file)),
          types_(types),
          resolve_(std::move(resolve)),
          has_template_(std::move(has_template)) {}

    const std::string& file() const { return file_; }
    const TypeRegistry& types() const { return types_; }

    void error(const std::string& json_path, const std::string& what);
    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<std::string> take_errors() { return std::move(errors_); }

    // The one object at `target`. None, or several (a file cannot say which it means), is an
    // error at `json_path`.
    GameObject* resolve(std::string_view target, const std::string& json_path);
    bool has_template(std::string_view name) const { return has_template_ && has_template_(name); }

    // Runs once every object of the file exists; fixups may add more errors.
    void defer(std::function<void(LoadContext&)> fixup) { fixups_.push_back(std::move(fixup)); }
    void run_fixups() {
        // Moved out before the call: a fixup that defers another would otherwise reallocate
        // the list under the running function.
        for (std::size_t i = 0; i < fixups_.size(); ++i) {
            auto fixup = std::move(fixups_[i]);
            fixup(*this);
        }
        fixups_.clear();
    }

  private:
    std::string file_;
    const TypeRegistry& types_;
    Resolver resolve_;
    TemplateCheck has_template_;
    std::vector<std::string> errors_;
    std::vector<std::function<void(LoadContext&)>> fixups_;
};

}  // namespace lf
