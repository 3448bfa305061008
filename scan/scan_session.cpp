#include "scan/scan_session.h"

#include <type_traits>
#include <utility>

namespace vantorel {
namespace {

// Passes the engine's notices on but holds its Finished back, so that the worker can
// record the outcome before the front end learns that the scan is over: once Finished
// has been delivered the worker writes nothing more.
class HoldFinished final : public ScanNotices {
 public:
  explicit HoldFinished(ScanNotices& inner) : inner_(inner) {}
  void ProgressStep() override { inner_.ProgressStep(); }
  void FullPosition() override { inner_.FullPosition(); }
  void Finished() override {}

 private:
  ScanNotices& inner_;
};

}  // namespace

ScanSession::~ScanSession() { worker_.Join(); }

ScanStart ScanSession::Begin(const char* path) {
  if (scanning_) return ScanStart::Busy;
  if (path == nullptr || path[0] == '\0') return ScanStart::NoPath;
  // The file is opened in place (it is closed between scans, and keeps the memory its
  // small files are read into from one to the next) and closed again when refused; its
  // section map is built in a local, so that memory running out for the map
  // (std::bad_alloc) leaves the session as it was. What follows cannot throw.
  if (scanFile_.OpenRead(path) == nullptr) return ScanStart::CannotOpen;
  if (scanFile_.size() < 4) {
    scanFile_.Close();
    return ScanStart::TooShort;
  }
  SectionMap map;
  try {
    map.BuildSectionMap(scanFile_.headers());
  } catch (...) {
    scanFile_.Close();
    throw;
  }
  static_assert(std::is_nothrow_move_assignable_v<SectionMap>);
  sectionMap_ = std::move(map);
  size_ = scanFile_.size();
  fileChanged_ = false;
  outcome_ = ScanOutcome::Complete;
  scanning_ = true;
  return ScanStart::Ready;
}

ScanOutcome ScanSession::Run(const ConstantStore& store, ScanNotices& notices) {
  // Without a mapped file the engine would still clear the hits; leave them.
  if (!scanning_ || worker_.Running()) return outcome_;
  outcome_ = ScanWorker(scanFile_, store, hits_, notices);
  return outcome_;
}

bool ScanSession::StartWorker(const ConstantStore& store, ScanNotices& notices) {
  if (!scanning_ || worker_.Running()) return false;
  workerStore_ = &store;
  workerNotices_ = &notices;
  if (!worker_.Start(&ScanSession::WorkerMain, this)) {
    // No message exists for this; the caller reports it as it likes. Back to idle.
    Finish();
    return false;
  }
  return true;
}

void ScanSession::WorkerMain(void* raw) {
  ScanSession& session = *static_cast<ScanSession*>(raw);
  ScanNotices& notices = *session.workerNotices_;
  HoldFinished relay(notices);
  session.outcome_ = ScanWorker(session.scanFile_, *session.workerStore_, session.hits_, relay);
  notices.Finished();
}

void ScanSession::Finish() {
  worker_.Join();
  if (scanning_) fileChanged_ = scanFile_.changed();
  scanFile_.Close();
  scanning_ = false;
  workerStore_ = nullptr;
  workerNotices_ = nullptr;
}

}  // namespace vantorel
