// The median of a sample, the one rule of every benchmark here: the middle
// value, or for an even count the mean of the two middle ones; 0 for none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
double Median(std::vector<T> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    if (N == 0)
        return 0;
    if (N % 2 != 0)
        return static_cast<double>(Values[N / 2]);
    return (static_cast<double>(Values[N / 2 - 1]) + static_cast<double>(Values[N / 2])) / 2;
}
