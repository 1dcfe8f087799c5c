// Named data sources for database files, added and removed at run time.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class DataSourceRequest { Add = 1, Remove = 3 };

constexpr const char* kAccessDriver = "Microsoft Access driver (*.mdb)";

// attributes: keyword=value pairs (DSN, Description, DBQ), each ended by a NUL, a second NUL
// after the last, in Windows-1251. Returns whether the request was carried out.
bool ConfigDataSource(DataSourceRequest request, const std::string& driver,
                      const std::string& attributes);

// The attribute list of the given keyword=value pairs.
std::string DataSourceAttributes(const std::vector<std::string>& pairs);

// The database file (DBQ, Windows-1251) of a data source this process can reach.
std::optional<std::string> DataSourceFile(const std::string& name);
