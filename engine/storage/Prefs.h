#pragma once
// The preferences store: integer and text values under case-sensitive string keys, kept in
// SQLite (prefs.sqlite3 in the data folder). Each write is committed before it returns, so
// a killed process keeps every write that returned. Reads pass their own default.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zn {

class Prefs : public System {
public:
    // Opens or creates DIR/prefs.sqlite3. A damaged or foreign file is reported and moved
    // aside (prefs.sqlite3.damaged-N), never overwritten. An empty dir keeps the store in memory.
    explicit Prefs(const std::string& dataDir);
    ~Prefs() override;
    const char* systemName() const override { return "Prefs"; }

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    struct Entry {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string text;
    };
    std::vector<Entry> all() const;
    std::optional<Entry> entry(const std::string& key) const;

    // Going to the background folds the write-ahead log into the file, so a phone that
    // kills the app there leaves one complete file.
    void applicationPause(bool paused) override;

    // Where a damaged file went at open, empty when none was.
    const std::string& movedAside() const { return movedAside_; }
    const std::string& path() const { return path_; }

private:
    bool openAt(const std::string& path);
    bool looksLikeOurs();
    void prepare();
    void close();
    void exec(const char* sql);

    std::string path_, movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setText_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

// The engine's store; with no engine store (a bare unit test) an in-memory one.
Prefs& prefs();

}  // namespace zn
