// Base interfaces shared by every printable object of the evolution layer.
#ifndef EO_OBJECT_H
#define EO_OBJECT_H

#include <iostream>
#include <string>

class eoObject
{
public:
    virtual ~eoObject() = default;
    virtual std::string className() const = 0;
};

class eoPrintable
{
public:
    virtual ~eoPrintable() = default;
    virtual void printOn(std::ostream& os) const = 0;
};

inline std::ostream& operator<<(std::ostream& os, const eoPrintable& o)
{
    o.printOn(os);
    return os;
}

#endif
