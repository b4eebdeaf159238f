#pragma once

// What passes between a check and the runner it builds from a student's
// file. The check writes the cases to a file that the runner reads on
// descriptor 3; the runner reports on a pipe, descriptor 4, in records:
//
//   Header      the number of step values and of globals it sends
//   CaseBegins  case k begins (sent at once, so that its time can run),
//               and how much the runner had printed before it
//   Plotted     one PutPixel call: x, y, colour and the step values
//   Returned    the routine returned: the globals it left
//   Threw       it threw: the exception's type and message
//   OutOfMemory it ran out of memory
//   CallLimit   it made more PutPixel calls than allowed (the runner ends)
//   CaseEnds    the case is over, and how much the runner had printed by then
//
// Both ends are built from the same sources: numbers are in the machine's
// own byte order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

inline constexpr int CasesDescriptor = 3;
inline constexpr int RecordsDescriptor = 4;

// The cases: each the values of the routine's globals, inputs first, that
// are stored before its call.
std::string EncodeCases(std::size_t globals_per_case,
                        const std::vector<std::vector<double>>& cases);
// false when the bytes are not such a file.
bool DecodeCases(std::string_view bytes, std::size_t& globals_per_case,
                 std::vector<std::vector<double>>& cases);

enum class RecordKind : std::uint8_t {
    Header = 'H',
    CaseBegins = 'B',
    Plotted = 'P',
    Returned = 'R',
    Threw = 'T',
    OutOfMemory = 'M',
    CallLimit = 'L',
    CaseEnds = 'E',
};

struct Record {
    RecordKind kind = RecordKind::Header;
    std::uint32_t case_index = 0;  // CaseBegins
    std::int64_t printed = 0;      // CaseBegins, CaseEnds
    std::int16_t x = 0;            // Plotted
    std::int16_t y = 0;
    std::uint8_t colour = 0;
    std::vector<double> values;     // Plotted: step values; Returned: globals
    std::string text;               // Threw
    std::uint32_t step_values = 0;  // Header
    std::uint32_t globals = 0;
};

// Buffers records and writes them to a descriptor.
class RecordWriter {
  public:
    explicit RecordWriter(int descriptor) : descriptor_(descriptor) {}

    void header(std::size_t step_values, std::size_t globals);
    void case_begins(std::size_t index, std::int64_t printed);
    void plotted(std::int16_t x, std::int16_t y, std::uint8_t colour,
                 std::span<const double> values);
    void returned(std::span<const double> globals);
    void threw(std::string_view what);
    void out_of_memory();
    void call_limit();
    void case_ends(std::int64_t printed);
    // Writes what is buffered; false when the reader has gone.
    bool flush();

  private:
    void put(const void* bytes, std::size_t size);
    template <typename T>
    void put_value(T value) {
        put(&value, sizeof value);
    }
    void put_kind(RecordKind kind);

    int descriptor_;
    std::vector<unsigned char> buffer_;
};

// Takes the bytes as they come and hands out whole records.
class RecordReader {
  public:
    void feed(std::span<const char> bytes);
    // The next whole record, or false until more bytes come. After a
    // malformed record (the runner's channel was written to by someone
    // else) it stays broken.
    bool next(Record& record);
    [[nodiscard]] bool broken() const { return broken_; }

  private:
    std::string pending_;
    std::size_t read_ = 0;
    std::size_t step_values_ = 0;
    std::size_t globals_ = 0;
    bool broken_ = false;
};

}  // namespace exercise
