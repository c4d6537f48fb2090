// Something that draws itself into the view it was made for.
#pragma once

class IDecoration {
public:
    virtual ~IDecoration() = default;
    virtual void Draw() = 0;
};
