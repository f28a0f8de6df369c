#include "host/HostApplication.h"

#include <atomic>

namespace tabulexhost {

namespace {

using namespace tabulex;

constexpr HResult kInvalidArgument = static_cast<HResult>(0x80070057u);

class HostApplication final : public INorvaneApplication,
                              public INorvaneAutomation,
                              public INorvaneCommand,
                              public INorvaneProjectSet,
                              public INorvaneProject,
                              public INorvaneProjectInfo,
                              public INorvaneErrorInfo {
 public:
  explicit HostApplication(HostProject project) : project_(std::move(project)) {}

  HResult QueryInterface(const Guid& iid, void** object) override {
    if (!object) return kPointerError;
    *object = Interface(iid);
    if (!*object) return kNoInterface;
    AddRef();
    return kOk;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    const std::uint32_t count = --references_;
    if (count == 0) delete this;
    return count;
  }

  // INorvaneApplication
  HResult GetProjectSet(ComPtr<INorvaneProjectSet>& projectSet) override {
    return Serve("GetProjectSet", [&] { projectSet = ComPtr<INorvaneProjectSet>(this); });
  }
  HResult GetTableAccess(ComPtr<IUnknown>& tableAccess) override {
    return Serve("GetTableAccess", [&] { tableAccess = ComPtr<IUnknown>(static_cast<INorvaneCommand*>(this)); });
  }
  HResult GetActiveProject(ComPtr<INorvaneProject>& project) override {
    return Serve("GetActiveProject", [&] { project = ComPtr<INorvaneProject>(this); });
  }

  // INorvaneProjectSet
  HResult ProjectOpen(std::int32_t& open) override {
    return Serve("ProjectOpen", [&] { open = project_.open ? 1 : 0; });
  }

  // INorvaneProject
  HResult GetProjectFileName(std::string& fileName) override {
    return Serve("GetProjectFileName", [&] { fileName = project_.fileName; });
  }
  HResult GetProjectInfo(ComPtr<INorvaneProjectInfo>& info) override {
    return Serve("GetProjectInfo", [&] { info = ComPtr<INorvaneProjectInfo>(this); });
  }

  // INorvaneProjectInfo
  HResult GetInfoText(std::string& text) override {
    return Serve("GetInfoText", [&] { text = project_.infoText; });
  }

  // INorvaneCommand
  HResult ExecuteCommand(const std::string& name, const OleVariant&, OleVariant& result,
                         std::int32_t& status) override {
    if (const HResult failure = Enter("ExecuteCommand"); Failed(failure)) return failure;
    if (!core::EqualsNoCase(name, "GetTableComponentsFields")) return Refuse("Unknown command: " + name);
    std::vector<OleVariant> names;
    for (const std::string& field : project_.articleFields) names.push_back(OleVariant{field});
    result = OleVariant{std::move(names)};
    status = 0;
    return kOk;
  }

  // INorvaneAutomation
  HResult QueryCompListState(std::int32_t& state) override {
    return Serve("QueryCompListState", [&] { state = listCreated_ ? 1 : 0; });
  }
  HResult GetMainWindow(WindowHandle& window) override {
    return Serve("GetMainWindow", [&] { window = project_.mainWindow; });
  }
  HResult CreateCompList() override {
    return Serve("CreateCompList", [&] { listCreated_ = true; });
  }
  HResult GetCompListCount(std::int32_t& count) override {
    return Serve("GetCompListCount",
                 [&] { count = listCreated_ ? static_cast<std::int32_t>(project_.components.size()) : 0; });
  }
  HResult ResetCompList() override {
    return Serve("ResetCompList", [&] { listCreated_ = false; });
  }
  HResult GetCompListField(std::int32_t listNo, std::int32_t fieldCode, std::int32_t flags, std::int32_t index,
                           std::string& value) override {
    if (const HResult failure = Enter("GetCompListField"); Failed(failure)) return failure;
    if (listNo != 0 || !listCreated_ || index < 0 || static_cast<std::size_t>(index) >= project_.components.size()) {
      return Refuse("List index out of bounds (" + std::to_string(index) + ")");
    }
    const auto& fields = project_.components[static_cast<std::size_t>(index)].fields;
    const auto found = fields.find(FieldKey{fieldCode, flags});
    value = found == fields.end() ? "" : found->second;
    return kOk;
  }
  HResult LookupTableField(const std::string& table, const std::string& key, const std::string& fieldName,
                           std::string& value, std::int16_t& found) override {
    if (const HResult failure = Enter("LookupTableField"); Failed(failure)) return failure;
    if (table != "#ARTICLE#") return Refuse("Unknown table: " + table);
    value.clear();
    found = 0;
    if (const auto article = project_.articles.find(key); article != project_.articles.end()) {
      found = -1;
      if (const auto field = article->second.find(fieldName); field != article->second.end()) value = field->second;
    }
    return kOk;
  }

  // INorvaneErrorInfo
  std::string ErrorText() override { return lastError_; }

 private:
  ~HostApplication() = default;

  void* Interface(const Guid& iid) {
    if (iid == IUnknown::kIid || iid == INorvaneApplication::kIid) return static_cast<INorvaneApplication*>(this);
    if (iid == INorvaneAutomation::kIid) return static_cast<INorvaneAutomation*>(this);
    if (iid == INorvaneCommand::kIid) return static_cast<INorvaneCommand*>(this);
    if (iid == INorvaneProjectSet::kIid) return static_cast<INorvaneProjectSet*>(this);
    if (iid == INorvaneProject::kIid) return static_cast<INorvaneProject*>(this);
    if (iid == INorvaneProjectInfo::kIid) return static_cast<INorvaneProjectInfo*>(this);
    if (iid == INorvaneErrorInfo::kIid) return static_cast<INorvaneErrorInfo*>(this);
    return nullptr;
  }

  HResult Refuse(std::string text) {
    lastError_ = std::move(text);
    return kInvalidArgument;
  }

  // Counts the call and fails it when the project injects a failure for it.
  HResult Enter(const std::string& operation) {
    const std::int64_t calls = ++calls_[operation];
    const auto failure = project_.failures.find(operation);
    if (failure == project_.failures.end() || calls <= failure->second.after) return kOk;
    lastError_ = failure->second.message.empty() ? operation + " failed" : failure->second.message;
    return kFail;
  }

  template <class Work>
  HResult Serve(const std::string& operation, Work&& work) {
    if (const HResult failure = Enter(operation); Failed(failure)) return failure;
    work();
    return kOk;
  }

  std::atomic<std::uint32_t> references_{0};
  HostProject project_;
  std::map<std::string, std::int64_t> calls_;
  std::string lastError_;
  bool listCreated_ = false;
};

}  // namespace

ComPtr<INorvaneApplication> CreateHostApplication(HostProject project) {
  return ComPtr<INorvaneApplication>(new HostApplication(std::move(project)));
}

}  // namespace tabulexhost
