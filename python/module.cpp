// The _vantorel extension: the shared database, the scan of a file or of any buffer
// without a copy, and the plain result types. Outcomes come back as enums and the pure
// Python layer (vantorel/__init__.py) turns them into the package's exceptions; only
// std::bad_alloc becomes MemoryError here. The interpreter lock is released around
// every wait for the database and every scan.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "python/scan_report.h"
#include "python/shared_store.h"

namespace py = pybind11;
using namespace vantorel::python;

namespace {

// A contiguous read-only view of any object with the buffer protocol, released with the
// interpreter lock held (the destructor runs where the view was taken).
class BufferView {
 public:
  explicit BufferView(py::handle object) {
    // PyBUF_SIMPLE asks for plain contiguous bytes. An object that cannot give them sets a Python
    // exception, which error_already_set carries back to the caller. As the constructor then
    // throws, the destructor does not run, and a view that was not taken is not released.
    if (PyObject_GetBuffer(object.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  }
  ~BufferView() { PyBuffer_Release(&view_); }
  // A copy would release the same Py_buffer twice.
  BufferView(const BufferView&) = delete;
  BufferView& operator=(const BufferView&) = delete;
  // The span points into the exporter's own memory, so it must not be used after this BufferView
  // is gone.
  std::span<const std::uint8_t> bytes() const {
    return {static_cast<const std::uint8_t*>(view_.buf), static_cast<std::size_t>(view_.len)};
  }

 private:
  Py_buffer view_{};
};

// Copies the path out of its Python object, so that the copy can be read while the interpreter
// lock is released. Taking bytes instead of str leaves the encoding of the path to the Python
// side.
std::string Bytes(const py::bytes& path) { return std::string(path); }

}  // namespace

PYBIND11_MODULE(_vantorel, m) {
  m.doc() = "The native core of the vantorel package; use the vantorel module instead.";

  // No export_values() follows, so the members are reached through the enum (LoadResult.LOADED)
  // and are not names of the module itself. The same holds for the enums below.
  py::enum_<LoadResult>(m, "LoadResult")
      .value("LOADED", LoadResult::Loaded)
      .value("CANNOT_LOAD", LoadResult::CannotLoad)
      .value("DAMAGED", LoadResult::Damaged);
  py::enum_<AddStatus>(m, "AddStatus")
      .value("ADDED", AddStatus::Added)
      .value("NOT_CP1251", AddStatus::NotCp1251)
      .value("SYNTAX_ERROR", AddStatus::SyntaxError)
      .value("NAME_TAKEN", AddStatus::NameTaken)
      .value("DATABASE_FULL", AddStatus::DatabaseFull);
  py::enum_<SaveResult>(m, "SaveResult").value("SAVED", SaveResult::Saved).value("CANNOT_SAVE", SaveResult::CannotSave);
  py::enum_<FileScan>(m, "FileScan")
      .value("SCANNED", FileScan::Scanned)
      .value("CANNOT_OPEN", FileScan::CannotOpen)
      .value("TOO_SHORT", FileScan::TooShort)
      .value("CHANGED", FileScan::Changed);

  // No constructor is bound, so Python code cannot make one itself, and def_readonly keeps its
  // fields from being assigned. The other result classes below are bound the same way.
  py::class_<AddResult>(m, "AddResult")
      .def_readonly("status", &AddResult::status)
      .def_readonly("code", &AddResult::code)
      .def_readonly("line", &AddResult::line)
      .def_readonly("column", &AddResult::column)
      .def_readonly("message", &AddResult::message)
      .def_readonly("name", &AddResult::name)
      .def_readonly("values_not_added", &AddResult::valuesNotAdded);

  // This is what a caller asks a scan for. The results name the one order they were read in as
  // text, 'little' or 'big', from the separate ByteOrder type.
  py::enum_<vantorel::ByteOrders>(m, "ByteOrders")
      .value("LITTLE", vantorel::ByteOrders::Little)
      .value("BIG", vantorel::ByteOrders::Big)
      .value("BOTH", vantorel::ByteOrders::Both);

  py::class_<OccurrenceReport>(m, "Occurrence", "A run of a group's values close together in the file.")
      .def_readonly("start", &OccurrenceReport::start, "File offset of the first byte of its first hit.")
      .def_readonly("end", &OccurrenceReport::end, "File offset of the last byte of its last hit.")
      .def_readonly("address", &OccurrenceReport::address, "Load address of start, or None.")
      .def_readonly("section", &OccurrenceReport::section, "Section holding start, or None.")
      .def_readonly("values", &OccurrenceReport::values, "Distinct values of the group in it.")
      .def_readonly("hits", &OccurrenceReport::hits, "Hits in it, repeats included.")
      .def_readonly("stride", &OccurrenceReport::stride, "The most frequent distance between consecutive hits.")
      .def_readonly("chance", &OccurrenceReport::chance, "Bound on the chance of so dense a cluster at random.")
      .def_readonly("table", &OccurrenceReport::table, "chance is below the threshold for a table.")
      .def_readonly("blocks", &OccurrenceReport::blocks, "Descriptions of the group's blocks it holds values of.")
      .def("__repr__", [](const OccurrenceReport& o) {
        // A first hit at 64 and a last one at 316 print as start=64, end=319, since end is the
        // last byte of the last value.
        return "Occurrence(start=" + std::to_string(o.start) + ", end=" + std::to_string(o.end) +
               ", values=" + std::to_string(o.values) + ", table=" + (o.table ? "True" : "False") + ")";
      });

  // percent_text and percent come from the same string: 1 value of 3 is kept as "33.33", and
  // percent parses that text on each access, so the two cannot disagree.
  py::class_<GroupReport>(m, "GroupResult", "One group, in one byte order, in a scan.")
      .def_readonly("index", &GroupReport::index, "The group's index in the database.")
      .def_readonly("name", &GroupReport::name)
      .def_readonly("order", &GroupReport::order, "'little' or 'big': how its values were read.")
      .def_readonly("found", &GroupReport::found, "Distinct values of the group seen at least once.")
      .def_readonly("total", &GroupReport::total, "The group's values (one listed twice counts twice).")
      .def_readonly("percent_text", &GroupReport::percent, "found/total as the command line prints it: '33.33'.")
      .def_property_readonly(
          "percent", [](const GroupReport& g) { return std::stod(g.percent); },
          "found/total in percent, truncated to hundredths as the command line gives it.")
      .def_readonly("present", &GroupReport::present,
                    "A table of the group is judged present, and it is not another group's.")
      .def_readonly("chance", &GroupReport::chance, "The chance of its best occurrence (1 when it has none).")
      .def_readonly("shared_with", &GroupReport::sharedWith,
                    "(name, order) of the present groups whose tables hold this group's values.")
      .def_readonly("occurrences", &GroupReport::occurrences)
      .def("__repr__", [](const GroupReport& g) {
        // py::repr quotes and escapes the name as Python does, so a quote or backslash in it keeps
        // the text readable. py::str needs UTF-8, which ReportGroup has already made of the name.
        return "GroupResult(name=" + std::string(py::repr(py::str(g.name))) + ", order='" + g.order +
               "', found=" + std::to_string(g.found) + ", total=" + std::to_string(g.total) +
               ", present=" + (g.present ? "True" : "False") + ")";
      });

  py::class_<HitReport>(m, "Hit", "One place where a value of a group was seen.")
      .def_readonly("group", &HitReport::group)
      .def_readonly("order", &HitReport::order, "'little' or 'big'.")
      .def_readonly("offset", &HitReport::offset, "File offset (of the buffer's first byte: 0).")
      .def_readonly("address", &HitReport::address, "Load address, or None when no section holds the offset.")
      .def_readonly("section", &HitReport::section, "Section name, or None.")
      .def_readonly("value", &HitReport::value, "The value as the group defines it.")
      .def_readonly("description", &HitReport::description)
      .def("__repr__", [](const HitReport& h) {
        // The value is printed in decimal: 0x100 shows as value=256.
        return "Hit(group=" + std::string(py::repr(py::str(h.group))) + ", order='" + h.order +
               "', offset=" + std::to_string(h.offset) + ", value=" + std::to_string(h.value) + ")";
      });

  py::class_<SectionReport>(m, "Section", "A section of the scanned file.")
      .def_readonly("name", &SectionReport::name)
      .def_readonly("offset", &SectionReport::offset, "File offset of its first byte.")
      .def_readonly("size", &SectionReport::size, "Bytes in the file.")
      .def_readonly("address", &SectionReport::address, "Load address, or None when not loaded.");

  py::class_<SliceReport>(m, "Slice", "A slice of a universal Mach-O file.")
      .def_readonly("machine", &SliceReport::machine)
      .def_readonly("offset", &SliceReport::offset)
      .def_readonly("size", &SliceReport::size)
      .def_readonly("bits", &SliceReport::bits)
      .def_readonly("byte_order", &SliceReport::byteOrder);

  // The vectors (sections, slices, groups, hits) are turned into a new Python list at each access
  // by pybind11/stl.h, so a loop should keep the list in a variable. ScanEnd itself is not bound:
  // complete is False for a scan that ran out of memory, whose report still holds what was found
  // until then.
  py::class_<ScanReport>(m, "ScanReport")
      .def_readonly("size", &ScanReport::size)
      .def_readonly("format", &ScanReport::format)
      .def_readonly("machine", &ScanReport::machine)
      .def_readonly("bits", &ScanReport::bits)
      .def_readonly("byte_order", &ScanReport::byteOrder)
      .def_readonly("image_base", &ScanReport::imageBase)
      .def_readonly("sections", &ScanReport::sections)
      .def_readonly("slices", &ScanReport::slices)
      .def_property_readonly("complete", [](const ScanReport& r) { return r.end == ScanEnd::Complete; })
      .def_readonly("groups", &ScanReport::groups)
      .def_readonly("hits", &ScanReport::hits);

  // The Python object owns the store through a std::shared_ptr. The caller of a method holds a
  // reference to that object, so the store outlives a call that has given up the interpreter lock.
  py::class_<SharedStore, std::shared_ptr<SharedStore>>(m, "Store")
      .def(py::init<>())
      .def("load", [](SharedStore& s, const py::bytes& path) {
        // Copied before the lock is released, because the Python object must not be read without
        // it.
        const std::string p = Bytes(path);
        py::gil_scoped_release unlocked;
        // The result is computed first, then unlocked takes the lock back, and only after that
        // does pybind11 turn the result into a Python object.
        return s.Load(p);
      })
      .def("group_names", [](const SharedStore& s) {
        // Even a short read can wait for the database while another thread holds it; keeping the
        // interpreter lock through that wait would stop every Python thread.
        py::gil_scoped_release unlocked;
        return s.GroupNames();
      })
      .def("group_text", [](const SharedStore& s, const std::string& name) {
        // pybind11 has already made name a C++ string, so nothing here reads a Python object while
        // the lock is released.
        py::gil_scoped_release unlocked;
        return s.GroupText(name);
      })
      .def("add", [](SharedStore& s, const std::string& text) {
        // pybind11 passes a str as UTF-8 and a bytes object as its bytes stand.
        py::gil_scoped_release unlocked;
        return s.Add(text);
      })
      .def("save", [](SharedStore& s, const py::bytes& path) {
        const std::string p = Bytes(path);
        std::vector<std::string> notKept;
        SaveResult result;
        {
          // The inner block ends the release before make_tuple, which creates Python objects and
          // so needs the lock. The result and notKept are declared outside it to outlive it.
          py::gil_scoped_release unlocked;
          result = s.Save(p, notKept);
        }
        // The list goes back whatever the result is, so a caller has to look at both.
        return py::make_tuple(result, notKept);
      })
      .def("group_count", [](const SharedStore& s) {
        py::gil_scoped_release unlocked;
        return s.groupCount();
      })
      .def("scan_path", [](const SharedStore& s, const py::bytes& path, vantorel::ByteOrders orders, bool hits) {
        const std::string p = Bytes(path);
        // Made on the heap so that py::cast can hand it to Python without copying its vectors.
        auto report = std::make_unique<ScanReport>();
        FileScan result;
        {
          py::gil_scoped_release unlocked;
          result = s.ScanPath(p, orders, hits, *report);
        }
        // Only SCANNED comes with a report; for any other result the caller gets None and the
        // unique_ptr frees the unused one.
        if (result != FileScan::Scanned) return py::make_tuple(result, py::none());
        return py::make_tuple(result, py::cast(std::move(report)));
      })
      .def("scan_buffer", [](const SharedStore& s, py::handle data, vantorel::ByteOrders orders, bool hits) {
        // Declared outside the inner block, so the view is taken before the interpreter lock is
        // released and given back after it is held again, also when the scan throws. While it is
        // held, an exporter such as bytearray refuses to resize, which keeps the pointer valid.
        BufferView buffer(data);
        const std::span<const std::uint8_t> bytes = buffer.bytes();
        // A value takes four bytes, so three bytes or fewer cannot hold one.
        if (bytes.size() < 4) return py::make_tuple(FileScan::TooShort, py::none());
        // The largest buffer taken is 4294967295 bytes, one less than 4 GiB, the same limit as the
        // 32-bit size of a mapped file. No file is opened here; CANNOT_OPEN stands for the
        // refusal.
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return py::make_tuple(FileScan::CannotOpen, py::none());
        auto report = std::make_unique<ScanReport>();
        {
          // Nothing in this block may touch a Python object: bytes is a bare pointer and length,
          // and the report is plain C++.
          py::gil_scoped_release unlocked;
          *report = s.ScanBytes(bytes, orders, hits);
        }
        // Ownership of the report passes to the new Python object. A scan that ended early is
        // SCANNED too, so the caller has to look at complete.
        return py::make_tuple(FileScan::Scanned, py::cast(std::move(report)));
      });
}
