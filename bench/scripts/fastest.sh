# Sourced by the timing scripts. fastest <seconds or empty> <seconds>: the smaller of the two, so
# that the fastest of several turns counts and the other work of a shared machine stays out.
fastest() {
    awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'
}
