// The program on real files, checked by other programs: libcrypto's hits in .rodata sit
// at the addresses readelf's section table gives (offset - sh_offset + sh_addr), a Wine
// DLL's long section names are objdump's, every export script labels exactly the
// addresses of the tables the JSON reports (SHA-256's K among them), and the YARA
// export of one group compiles and matches libcrypto.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Runs the command through the shell and returns its stdout and stderr mixed, so a Python
// traceback reaches the failure message. `status` is written only once the pipe has opened, so the
// caller must give it a failing value first.
std::string Output(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // pclose waits for the child and gives its wait status, not the bare exit code: exit code 1
  // arrives as 256, while 0 still means a normal exit with code 0.
  status = pclose(pipe);
  return out;
}

// Run by python3 with the program, the library and a DLL; prints "ok" or what differs.
const char* const kCheck = R"PY(
import json, re, subprocess, sys, tempfile, os, types
program, library, dll = sys.argv[1:4]
def run(*args):
    return subprocess.run([program] + list(args), check=True, capture_output=True, text=True).stdout
problems = []

# Hits in .rodata against readelf's section table.
readelf = subprocess.run(["readelf", "-SW", library], check=True, capture_output=True, text=True).stdout
rodata = re.search(r"\] \.rodata\s+PROGBITS\s+([0-9a-f]+) ([0-9a-f]+) ([0-9a-f]+)", readelf)
address, offset, size = (int(x, 16) for x in rodata.groups())
report = json.loads(run("scan", "--json", "--hits", library))
hits = [h for h in report["hits"] if h["section"] == ".rodata"]
if len(hits) < 100: problems.append("only %d hits in .rodata" % len(hits))
for h in hits:
    if not offset <= h["offset"] < offset + size or h["address"] != h["offset"] - offset + address:
        problems.append("hit %r against .rodata at %x" % (h, address)); break

# Long section names of a DLL a GNU linker made.
objdump = subprocess.run(["objdump", "-h", dll], check=True, capture_output=True, text=True).stdout
names = [l.split()[1] for l in objdump.splitlines() if re.match(r"\s+\d+ ", l)]
dllReport = json.loads(run("scan", "--json", dll))
if [s["name"] for s in dllReport["sections"]] != names: problems.append("DLL sections %r" % dllReport["sections"])
if ".eh_frame" not in names: problems.append("no .eh_frame in %r" % names)

# Every script labels exactly the tables the JSON reports.
tables = set()
sha256 = None
for g in report["groups"]:
    if not g["present"]: continue
    for o in g["occurrences"]:
        if o["table"] and o["address"] is not None:
            tables.add(o["address"])
            if g["name"] == "SHA-256 (32-bit words)" and sha256 is None: sha256 = o["address"]
if sha256 is None: problems.append("no SHA-256 table in the JSON")
labels = {}
class Symbol:
    def __init__(self, kind, address, name): self.address, self.name = address, name
def record(tool):
    def name(address, text, *rest): labels.setdefault(tool, {})[address] = text
    return name
ida_name = types.ModuleType("ida_name"); ida_name.SN_NOWARN = 1; ida_name.set_name = record("ida")
idc = types.ModuleType("idc"); idc.set_cmt = lambda *a: None
binaryninja = types.ModuleType("binaryninja"); binaryninja.Symbol = Symbol; binaryninja.SymbolType = types.SimpleNamespace(DataSymbol=3)
sys.modules.update(ida_name=ida_name, idc=idc, binaryninja=binaryninja)
class View:
    def define_user_symbol(self, s): record("binja")(s.address, s.name)
    def set_comment_at(self, *a): pass
for tool in ["ida", "ghidra", "binja"]:
    script = run("scan", "--export", tool, library)
    scope = dict(bv=View(), toAddr=lambda a: a, createLabel=lambda a, n, p: record("ghidra")(a, n),
                 setEOLComment=lambda *a: None)
    exec(compile(script, tool, "exec"), scope)
for line in run("scan", "--export", "r2", library).splitlines():
    if line.startswith("f "):
        _, name, size, at, address = line.split()
        labels.setdefault("r2", {})[int(address, 16)] = name
    elif not (line.startswith("CCu ") or line.startswith("#") or line == "fs vantorel"):
        problems.append("r2 line %r" % line)
for tool in ["ida", "ghidra", "binja", "r2"]:
    got = labels.get(tool, {})
    if set(got) != tables: problems.append("%s labels %d addresses, the JSON %d tables" % (tool, len(got), len(tables)))
# SHA-224 shares the table and its share, so it may join the name.
shaName = labels.get("ida", {}).get(sha256, "")
if "SHA_256" not in shaName or not shaName.endswith("round_constants_K"):
    problems.append("IDA's label at SHA-256's K (%r): %r" % (sha256, labels.get("ida", {}).get(sha256)))

# The YARA export of one group.
with tempfile.TemporaryDirectory() as folder:
    rules = os.path.join(folder, "sha256.yar")
    open(rules, "w").write(run("export", "--yara", "SHA-256 (32-bit words)"))
    subprocess.run(["yarac", rules, os.path.join(folder, "sha256.yarc")], check=True)
    found = subprocess.run(["yara", rules, library], check=True, capture_output=True, text=True).stdout
    if found != "vantorel_SHA_256_32_bit_words %s\n" % library: problems.append("yara said %r" % found)
print("\n".join(problems) if problems else "ok")
)PY";

// Writes kCheck to a scratch folder, runs it once and needs both exit status 0 and the exact text
// "ok". Disagreements the script gathers in its list leave the exit status at 0, while a tool that
// fails or cannot be started raises an exception and makes it non-zero.
TEST(ProgramOnRealFiles, AddressesLabelsAndRulesAgreeWithOtherTools) {
  const std::string library = "/usr/lib/x86_64-linux-gnu/libcrypto.so.3";
  // The script requires an .eh_frame section here; that name has 9 characters, one more than the
  // 8-byte name field of a PE section header holds, so it shows that long names are resolved.
  const std::string dll = "/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll";
  // A missing input fails the test before the scratch folder exists, so the early return leaves
  // nothing behind.
  ASSERT_TRUE(std::ifstream(library).good()) << "scripts/install-deps installs it";
  ASSERT_TRUE(std::ifstream(dll).good()) << "scripts/install-deps installs Wine";
  // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a pointer
  // to a literal.
  char folder[] = "/tmp/vantorel-program-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string script = std::string(folder) + "/check.py";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before python3 opens it.
  std::ofstream(script) << kCheck;
  // Stays -1 if popen fails, so the check for 0 cannot pass on a command that never ran.
  int status = -1;
  // The script unpacks sys.argv in this order: program, library, DLL. VANTOREL_TEST_PROGRAM must
  // be a string literal, since it is joined to the literals beside it.
  const std::string out =
      Output("python3 '" + script + "' '" VANTOREL_TEST_PROGRAM "' '" + library + "' '" + dll + "'", status);
  EXPECT_EQ(status, 0) << out;
  // print adds the newline. With stderr mixed in, even a stray warning makes this fail.
  EXPECT_EQ(out, "ok\n");
  // rmdir removes only an empty folder, so the script goes first. The checks above are EXPECTs so
  // that a failure still reaches this.
  std::remove(script.c_str());
  rmdir(folder);
}

}  // namespace
