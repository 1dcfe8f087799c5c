// A service of the operating system that tests replace by a recording fake.
#pragma once

// Service derives from Replaceable<Service> and provides static Service& system(), the real
// implementation. instance() is the installed replacement, else the real one.
template <class Service> class Replaceable {
public:
    static Service& instance() { return installed_ ? *installed_ : Service::system(); }
    static void install(Service* service) { installed_ = service; } // nullptr: the real one

private:
    static inline Service* installed_ = nullptr;
};
