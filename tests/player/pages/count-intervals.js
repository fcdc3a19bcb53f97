// Keeps the live intervals of this world, with their periods, in window.__live.
window.__live = new Map();
const start = window.setInterval.bind(window), end = window.clearInterval.bind(window);
window.setInterval = function (f, period, ...rest) {
    const id = start(f, period, ...rest);
    window.__live.set(id, period);
    return id;
};
window.clearInterval = function (id) {
    window.__live.delete(id);
    end(id);
};
true;
