/*
 * Holds the one shared map of search controllers and looks them up by target.
 */
#include "tree/SearchControllers.h"

namespace quenlark {

QMap<SearchTarget, SearchControllers::Entry>& SearchControllers::controllers()
{
    static QMap<SearchTarget, Entry> map;
    return map;
}

Searchable* SearchControllers::controller(SearchTarget target)
{
    if (target == SearchTarget::none)
        return nullptr;
    // An unregistered target yields a default entry, whose get() is null.
    return controllers().value(target).get();
}

} // namespace quenlark
