/*
 * Builds an attribute list: each pair followed by a NUL, then one closing NUL.
 */
#include "platform/DataSources.h"

std::string DataSourceAttributes(const std::vector<std::string>& pairs) {
    std::string list;
    for (const std::string& pair : pairs) {
        list += pair;
        list += '\0';
    }
    list += '\0';
    return list;
}
