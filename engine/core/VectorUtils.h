#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Deletes every element through its virtual destructor, in order, then empties the list
// (keeping its capacity).
template <class T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* element : list) {
        delete element;
    }
    list.clear();
}

// Index of the first element equal to text, or -1.
inline std::int32_t FindStringIndex(const std::vector<std::string>& list, const std::string& text)
{
    const auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

// Erases the first element equal to value, keeping the order of the rest; false when absent.
template <class T>
bool RemoveFromVector(std::vector<T*>& list, T* const& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}
