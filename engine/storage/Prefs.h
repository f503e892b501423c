#pragma once
// The preferences store: integer and text values under case-sensitive string keys, kept in
// SQLite (prefs.sqlite3 in the data folder). Each write is committed before it returns, so
// a killed process keeps every write that returned. Reads pass their own default. Nothing
// stored is ever dropped silently: damage is logged, the file kept, the last good copy used.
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
    // Opens or creates DIR/prefs.sqlite3. Each row carries a digest of itself, checked at
    // open with SQLite's quick_check. A damaged or foreign file is reported and moved
    // aside (prefs.sqlite3.damaged-N), never overwritten, and the last good copy
    // (prefs.sqlite3.backup, see saveBackup) is restored in its place when there is one. A
    // folder that cannot be written opens the store read-only. An empty dir keeps the
    // store in memory.
    explicit Prefs(const std::string& dataDir);
    ~Prefs() override;
    const char* systemName() const override { return "Prefs"; }

    // Reads give the default for a missing key and for a damaged value (wrong type or
    // beyond int), the latter with a warning. Writes return false when they did not land.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    bool SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    struct Entry {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string text;
        // Why the stored value is not one the game writes (empty when it is).
        std::string damage;
    };
    std::vector<Entry> all() const;
    std::optional<Entry> entry(const std::string& key) const;

    // Going to the background folds the write-ahead log into the file, so a phone that
    // kills the app there leaves one complete file.
    void applicationPause(bool paused) override;

    // Copies the store, checked healthy, to the last good copy with SQLite's online backup
    // (written beside it and renamed, so a kill keeps the previous copy). The game calls
    // it after progress it must not lose: a level completed, a purchase.
    bool saveBackup();

    // Where a damaged file went at open, empty when none was.
    const std::string& movedAside() const { return movedAside_; }
    // True when the damaged store was replaced by the last good copy.
    bool restoredFromBackup() const { return restored_; }
    // Writes are refused this run (a read-only folder or file).
    bool readOnly() const { return readOnly_; }
    // Writes reach the file in the data folder (not read-only, not kept in memory).
    bool savesToDisk() const { return !path_.empty() && !readOnly_ && !inMemory_; }
    // What the player should be told about the store at start ("" when nothing): shown as a toast.
    const std::string& notice() const { return notice_; }
    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_.empty() ? std::string() : path_ + ".backup"; }

private:
    bool openAt(const std::string& path, bool readOnly);
    // Sets up a healthy store opened for writing: WAL, row checks, the statements.
    void startWriting();
    // The fallback when no file can be used: progress lives in memory for this run.
    void openInMemory();
    bool createFresh();
    void handleDamage(const std::string& why);
    bool restoreBackup();
    void prepare();
    void close();
    bool exec(const char* sql);
    bool step(sqlite3_stmt* st, const std::string& key) const;
    Entry readRow(sqlite3_stmt* st, int first) const;

    std::string path_, movedAside_, notice_;
    bool restored_ = false;
    bool readOnly_ = false;
    bool inMemory_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setText_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

// The engine's store; with no engine store (a bare unit test) an in-memory one.
Prefs& prefs();

}  // namespace zn
