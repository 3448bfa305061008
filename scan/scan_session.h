// One scan from its start to its end, around the engine: checks and maps the file
// read-only (whole, or window by window when it is too big to map at once; a small
// file is read into memory the session keeps from scan to scan), rebuilds the section map, runs ScanWorker on the calling thread or on a
// worker thread, and closes the mapping when the scan has finished. The session owns the
// mapping, the section map and the hits of its last scan; the store (only read) and the
// notices stay the caller's. Every method runs on the owner's thread; only the worker
// reads the view and writes the hits while a scan runs.
#pragma once

#include <cstdint>
#include <span>

#include "platform/thread.h"
#include "scan/scan_engine.h"
#include "scan/scan_hits.h"
#include "scan/section_map.h"
#include "store/constant_store.h"
#include "store/mapped_file.h"

namespace vantorel {

// How Begin ended. Every result but Ready left the session as it was.
enum class ScanStart {
  Ready,       // the file is mapped and the scan may run
  Busy,        // the previous scan has not been finished
  NoPath,      // the path is null or empty
  CannotOpen,  // the file cannot be opened or mapped, is empty, or is 4 GiB or more
  TooShort,    // the file has 1 to 3 bytes (it was closed again)
};

class ScanSession {
 public:
  ScanSession() = default;
  // Waits for a worker that is still running (it must not be blocked on this thread),
  // then closes the mapping.
  ~ScanSession();
  ScanSession(const ScanSession&) = delete;
  ScanSession& operator=(const ScanSession&) = delete;

  // Starts a scan of `path` (NUL-terminated, code page 1251 on Windows): on Ready the
  // file is mapped read-only, `scanning()` is true and the section map describes the
  // file. Otherwise nothing has changed (the section map, the previous scan's hits,
  // and no file is left open); nor when it throws std::bad_alloc, as memory ran out for
  // the section map.
  ScanStart Begin(const char* path);

  // Runs the engine over the mapped file on the calling thread and returns its outcome;
  // the notices arrive on this thread, Finished last. Needs a Begin that returned
  // Ready; the store must be sorted. Does not end the scan: call Finish after it.
  ScanOutcome Run(const ConstantStore& store, ScanNotices& notices);

  // Runs the engine on a new thread. `store` and `notices` must stay valid, and the
  // store unchanged, until Finished has been delivered; the notices arrive on the
  // worker, and Finished is its last act. outcome() and hits() may be read once
  // Finished has come. False when the thread cannot be started: the session is then
  // idle again (the file is closed, scanning() is false) and the hits were not touched.
  bool StartWorker(const ConstantStore& store, ScanNotices& notices);

  // The end of a scan: waits for the worker's return (immediate once Finished has been
  // delivered), unmaps the file and clears scanning(). The section map and the hits
  // stay for the result views. Harmless when no scan runs.
  void Finish();

  // The hits of the last scan, against the store it read; readable while no scan runs.
  const ScanHits& hits() const { return hits_; }
  // After the store gained entries while no scan ran (a commit): keeps each hit with
  // its value (see ScanHits::FollowStore).
  void FollowStore(const ConstantStore& store) { hits_.FollowStore(store); }

  // True from a Begin that returned Ready until Finish: the file is mapped, and the
  // hits are not to be read.
  bool scanning() const { return scanning_; }
  // True from a StartWorker that started its thread until Finish joins it (after the
  // worker's Finished, too): the hits are the worker's until then.
  bool hasWorker() const { return worker_.Running(); }
  // The file's bytes for reading its headers, from Begin to Finish (empty after); not
  // while the worker runs.
  FileBytes headers() const { return scanFile_.headers(); }
  // The whole file while a scan runs, when one view holds it (empty when the file is
  // read through windows); empty once it has finished.
  std::span<const std::uint8_t> view() const { return scanFile_.bytes(); }
  // Size of the file of the last scan that started; kept after Finish.
  std::uint32_t size() const { return size_; }
  const SectionMap& sectionMap() const { return sectionMap_; }
  // How the last run of the engine ended.
  ScanOutcome outcome() const { return outcome_; }
  // True when the file of the last finished scan was cut while it was read, so the
  // hits found are not the file's (kept after Finish).
  bool fileChanged() const { return fileChanged_; }

 private:
  static void WorkerMain(void* session);

  MappedFile scanFile_;
  std::uint32_t size_ = 0;  // of the last scan that started
  SectionMap sectionMap_;
  bool scanning_ = false;
  bool fileChanged_ = false;
  ScanOutcome outcome_ = ScanOutcome::Complete;
  ScanHits hits_;
  const ConstantStore* workerStore_ = nullptr;
  ScanNotices* workerNotices_ = nullptr;
  Thread worker_;
};

}  // namespace vantorel
