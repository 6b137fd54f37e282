#pragma once

namespace utils {

// Intrusive list of statics: a node links itself in on construction and out on destruction.
// The head is constant-initialised, so nodes built during static initialisation in any
// translation unit are never lost, whatever the order.
template <class T>
class static_list {
public:
    class node {
    public:
        explicit node(T* owner) : mOwner(owner), mNext(static_list::head()) { static_list::head() = this; }
        ~node()
        {
            for (node** it = &static_list::head(); *it; it = &(*it)->mNext)
                if (*it == this) {
                    *it = mNext;
                    break;
                }
        }
        node(const node&) = delete;
        node& operator=(const node&) = delete;

        T* owner() const { return mOwner; }
        node* next() const { return mNext; }

    private:
        T* mOwner;
        node* mNext;
    };

    template <class F>
    static void for_each(F&& f)
    {
        for (node* it = head(); it; it = it->next())
            f(*it->owner());
    }

private:
    static node*& head()
    {
        static constinit node* first = nullptr;
        return first;
    }
};

} // namespace utils
