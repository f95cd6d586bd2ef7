// Download throughput of a 200 MB file over loopback from a real FTP server
// (pyftpdlib on 127.0.0.1), TZelmorFTP next to the `curl` command on the same server
// in the same run. Both are bounded by the same server; the ratio is what counts.
// Skipped without python3-pyftpdlib or curl.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ftp/ZelmorFileTransferProtocol.h"
#include "ftp/testdata/ftp_server_process.h"
#include "testing/file_tree.h"

namespace zelmor {
namespace {

using testing::FileTree;
using testing::FtpServerProcess;

constexpr std::int64_t kSize = 200 << 20;

struct Setup {
  FileTree t;
  std::unique_ptr<FtpServerProcess> server;
  Setup() {
    t.Write("remoto/grande.bin", std::string(static_cast<std::size_t>(kSize), 'b'));
    t.Folder("local");
    server = std::make_unique<FtpServerProcess>(ZELMOR_FTP_TESTDATA "/ftp_server.py", t.Native("remoto"), "bench",
                                                "bench", std::vector<std::string>{"--lifetime", "600"});
  }
};

Setup* Shared() {
  if (!FtpServerProcess::Available()) return nullptr;
  static Setup s;
  return s.server->Port() > 0 ? &s : nullptr;
}

void BM_TZelmorFTPDownload(benchmark::State& state) {
  Setup* s = Shared();
  if (s == nullptr) return state.SkipWithError("no FTP server (python3-pyftpdlib)");
  TZelmorFTP ftp;
  ftp.SetHost(u"127.0.0.1");
  ftp.SetPort(s->server->Port());
  ftp.SetUsername(u"bench");
  ftp.SetPassword(u"bench");
  ftp.Conectar();
  for (auto _ : state)
    if (!ftp.Download(u"grande.bin", s->t.Path("local"), true)) state.SkipWithError("download failed");
  ftp.Desconectar();
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_TZelmorFTPDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CurlCommandDownload(benchmark::State& state) {
  Setup* s = Shared();
  if (s == nullptr) return state.SkipWithError("no FTP server (python3-pyftpdlib)");
  if (std::system("curl --version >/dev/null 2>&1") != 0) return state.SkipWithError("curl not installed");
  const std::string cmd = "curl -s -o '" + s->t.Native("local/curl.bin") +
                          "' ftp://bench:bench@127.0.0.1:" + std::to_string(s->server->Port()) + "/grande.bin";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_CurlCommandDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zelmor
