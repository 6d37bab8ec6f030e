# The ratio tables of several ConvertorBench runs, one after the other in
# the input (as many as -v expected=N says, when given), as one table of each base's median ratio over the runs,
# then the median and the worst of each column. Each run is a process of
# its own, with its own code and data layout, so one unlucky layout moves
# one run's ratio of a base, not the median.
/^ratio ours\/std per base/ { ++runs; header = 1; next }
header { columns = $0; header = 0; next }
runs && $1 ~ /^[0-9]+$/ && NF == 5 {
    for (c = 2; c <= 5; ++c)
        if ($c != "-") {
            ratio[$1, c, ++count[$1, c]] = $c
            bases[$1] = 1 # a filtered run leaves the others out
        }
}

function median(list, n,    i, j, t) {
    for (i = 2; i <= n; ++i)
        for (j = i; j > 1 && list[j - 1] > list[j]; --j) {
            t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
        }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
}

END {
    if (!runs || (expected && runs != expected)) {
        printf "%d ratio tables in the input, %d expected\n", runs, expected > "/dev/stderr"
        exit 1
    }
    printf "\nmedian over %d runs of each base's ratio ours/std (below 1 = faster)\n%s\n", runs, columns
    for (b = 2; b <= 36; ++b) {
        if (!(b in bases))
            continue
        printf "%5d", b
        for (c = 2; c <= 5; ++c) {
            n = count[b, c]
            if (!n) {
                printf " %16s", "-"
                continue
            }
            split("", list)
            for (i = 1; i <= n; ++i)
                list[i] = ratio[b, c, i]
            m = median(list, n)
            printf " %16.3f", m
            column[c, ++filled[c]] = m
            if (!(c in worst) || m > worst[c]) {
                worst[c] = m
                worstbase[c] = b
            }
        }
        printf "\n"
    }
    printf "%5s", "med"
    for (c = 2; c <= 5; ++c) {
        split("", list)
        for (i = 1; i <= filled[c]; ++i)
            list[i] = column[c, i]
        if (filled[c])
            printf " %16.3f", median(list, filled[c])
        else
            printf " %16s", "-"
    }
    printf "\n%5s", "worst"
    for (c = 2; c <= 5; ++c)
        if (c in worst)
            printf " %16s", sprintf("%.3f (%d)", worst[c], worstbase[c])
        else
            printf " %16s", "-"
    printf "\n"
}
