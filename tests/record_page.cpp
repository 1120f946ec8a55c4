// For the tests of a page opened in the browser, under Wine: registered as the program that opens
// .html files, it appends its arguments, one a line in UTF-8, to record_page.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  wchar_t path[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (size == 0 || size == MAX_PATH) return 1;
  std::wstring record(path);
  record = record.substr(0, record.find_last_of(L'\\') + 1) + L"record_page.txt";
  FILE* out = _wfopen(record.c_str(), L"ab");
  if (out == nullptr) return 1;
  for (int i = 1; i < argc; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminating NUL
    std::fprintf(out, "%s\n", text.c_str());
  }
  std::fclose(out);
  return 0;
}
